// Preloaded into a program under measure: ends it as it sends its first
// picture to the X server, which is its first paint. Run under callgrind, that
// gives the instructions to the first paint, which a busy machine does not
// change as it changes times. The picture itself is never sent.
#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdint>

// Qt's backing store sends the window's pixels with one of these two.
extern "C" xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t *, xcb_drawable_t, xcb_gcontext_t, std::uint16_t,
                                               std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                                               std::uint16_t, std::int16_t, std::int16_t, std::uint8_t, std::uint8_t,
                                               std::uint8_t, std::uint32_t, std::uint32_t)
{
    _exit(0);
}

extern "C" xcb_void_cookie_t xcb_put_image(xcb_connection_t *, std::uint8_t, xcb_drawable_t, xcb_gcontext_t,
                                           std::uint16_t, std::uint16_t, std::int16_t, std::int16_t, std::uint8_t,
                                           std::uint8_t, std::uint32_t, const std::uint8_t *)
{
    _exit(0);
}
