/*
 * Fills a Program's resources, its texture sheet and its start-up source and result pictures from
 * the shared stock pictures.
 */
#include "app/Program.h"

#include "core/StockPictures.h"

namespace vm {

void LoadStartupPictures(Program& program) {
    const StockPictures& stock = StockPictures::Shared();
    const SilentEnvironment environment = DefaultSilentEnvironment();
    program.Resources = environment.Resources;
    // The default environment's stock is kept when it has one; otherwise the shared stock is used.
    if (!program.Resources.Stock) program.Resources.Stock = &stock;
    program.TextureSheet = &stock.Get(StockPicture::Form4ImageList1);
    program.Images.Source = stock.Get(StockPicture::StartupSource);
    program.Images.Result = stock.Get(StockPicture::StartupResult);
}

}  // namespace vm
