#include "app/Program.h"

namespace vm {

void LoadStartupPictures(Program& program) {
    const SilentEnvironment environment = DefaultSilentEnvironment();
    program.Resources = environment.Resources;
    program.TextureSheet = environment.Resources.TextureSheet;
    Bitmap24 source = environment.StartupSource ? environment.StartupSource() : Bitmap24();
    Bitmap24 result = environment.StartupResult ? environment.StartupResult() : Bitmap24();
    // Without the stock pictures the panels start with white pictures of a usual size.
    if (source.Empty()) source = Bitmap24(640, 480);
    if (result.Empty()) result = source;
    program.Images.Source = std::move(source);
    program.Images.Result = std::move(result);
}

}  // namespace vm
