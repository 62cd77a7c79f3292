// Preloaded into a program under measure: ends it as soon as it sends its
// first picture to the X server, which is its first paint. Run under
// callgrind, that gives the instructions to the first paint, which a busy
// machine does not change as it changes times.
#include <xcb/xcb.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>

namespace {

template <typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

[[noreturn]] void painted(xcb_connection_t *connection)
{
    xcb_flush(connection);
    _exit(0);
}

} // namespace

// Qt's backing store sends the window's pixels with one of these two.
extern "C" xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t *c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                               std::uint16_t totalWidth, std::uint16_t totalHeight, std::uint16_t srcX,
                                               std::uint16_t srcY, std::uint16_t srcWidth, std::uint16_t srcHeight,
                                               std::int16_t dstX, std::int16_t dstY, std::uint8_t depth,
                                               std::uint8_t format, std::uint8_t sendEvent, std::uint32_t segment,
                                               std::uint32_t offset)
{
    using Real = xcb_void_cookie_t (*)(xcb_connection_t *, xcb_drawable_t, xcb_gcontext_t, std::uint16_t, std::uint16_t,
                                       std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t,
                                       std::int16_t, std::uint8_t, std::uint8_t, std::uint8_t, std::uint32_t,
                                       std::uint32_t);
    next<Real>("xcb_shm_put_image")(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX,
                                    dstY, depth, format, sendEvent, segment, offset);
    painted(c);
}

extern "C" xcb_void_cookie_t xcb_put_image(xcb_connection_t *c, std::uint8_t format, xcb_drawable_t drawable,
                                           xcb_gcontext_t gc, std::uint16_t width, std::uint16_t height,
                                           std::int16_t dstX, std::int16_t dstY, std::uint8_t leftPad,
                                           std::uint8_t depth, std::uint32_t length, const std::uint8_t *data)
{
    using Real = xcb_void_cookie_t (*)(xcb_connection_t *, std::uint8_t, xcb_drawable_t, xcb_gcontext_t, std::uint16_t,
                                       std::uint16_t, std::int16_t, std::int16_t, std::uint8_t, std::uint8_t,
                                       std::uint32_t, const std::uint8_t *);
    next<Real>("xcb_put_image")(c, format, drawable, gc, width, height, dstX, dstY, leftPad, depth, length, data);
    painted(c);
}
