#include "platform/FontSetup.h"

#include "platform/ProgramFolder.h"

#include <QFileInfo>

#include <fontconfig/fontconfig.h>

namespace tavi {

void useProgramFonts()
{
    useProgramFonts(executableFolder());
}

void useProgramFonts(const QString &executableFolder)
{
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return;
    const QString config = programFilesFolderFor(executableFolder) + QStringLiteral("fonts.conf");
    if (QFileInfo::exists(config))
        qputenv("FONTCONFIG_FILE", config.toLocal8Bit());
}

FontConfigWarmUp::FontConfigWarmUp()
    // fontconfig makes its configuration once, atomically: whoever asks at the
    // same time makes one of their own and drops it, so a race costs only time.
    : thread_([] { FcInit(); })
{
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace tavi
