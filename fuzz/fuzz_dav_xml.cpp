// Any bytes as a server's multistatus answer: read within its bounds or
// refused with a reason, never a crash or an unbounded allocation.
#include "sync/DavXml.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto read = tavi::DavXml::readMultistatus(bytes);
    if (const auto *status = std::get_if<tavi::Multistatus>(&read)) {
        if (int(status->resources.size()) > tavi::DavXml::kMaxResponses)
            std::abort();
    } else if (std::get<QString>(read).isEmpty()) {
        std::abort(); // a refusal always says why
    }
    return 0;
}
