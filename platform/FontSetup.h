#pragma once

#include <QString>

#include <thread>

namespace tavi {

// Points fontconfig at the program's own configuration (fonts.conf among the
// program's files, see programFilesFolder), which maps the Windows faces the
// program is designed with ("宋体", "Arial") onto installed ones. Must run
// before QGuiApplication exists; a FONTCONFIG_FILE set by the user is left alone.
void useProgramFonts();
// The same for an executable in the folder given (tests, tools living elsewhere).
void useProgramFonts(const QString &executableFolder);

// Reads fontconfig's configuration and font list on a thread of its own, so
// that the first text the program draws does not wait for it: started after
// useProgramFonts and before QGuiApplication, which it overlaps with; wait()
// (or the end of its life) joins it.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;
    void wait();

private:
    std::thread thread_;
};

} // namespace tavi
