/*
 * Wires the document's codec ownership, builds the drawing and preview sessions, and seeds a
 * document with stock start-up pictures. Both sessions are built from the document's images,
 * parameters, state and generator, plus resource pointers copied from Resources and the current
 * paper tile.
 */
#include "engine/Document.h"

#include "core/StockPictures.h"

namespace vm {

Document::Document(std::unique_ptr<StateCodec> codec)
    : OwnCodec(std::move(codec)), Images(*OwnCodec) {}

Document::Document(const StateCodec& codec) : Images(codec) {}

void Document::ChooseTextureTile(int t) {
    // Without a sheet the previous tile is kept.
    if (TextureSheet) TextureTile = CutTextureTile(*TextureSheet, t);
}

DrawingSession Document::MakeDrawingSession(Host& host, WindowSide& window) {
    DrawingSession session{Images, Parameters, State, host, window, Rng};
    session.Stock = Resources.Stock;
    session.Textures = Resources.Textures;
    session.TextureTile = CurrentTextureTile();
    session.Frames = Resources.Frames;
    session.Text = Resources.Text;
    return session;
}

PreviewSession Document::MakePreviewSession(Host& host) {
    PreviewSession session{Images, Parameters, State, host, Rng};
    session.Stock = Resources.Stock;
    session.Textures = Resources.Textures;
    session.TextureTile = CurrentTextureTile();
    return session;
}

void LoadStartupPictures(Document& document) {
    const StockPictures& stock = StockPictures::Shared();
    const SilentEnvironment environment = DefaultSilentEnvironment();
    document.Resources = environment.Resources;
    // The environment's stock wins; the shared stock fills in only when it supplies none.
    if (!document.Resources.Stock) document.Resources.Stock = &stock;
    document.TextureSheet = &stock.Get(StockPicture::Form4ImageList1);
    document.Images.Source = stock.Get(StockPicture::StartupSource);
    document.Images.Result = stock.Get(StockPicture::StartupResult);
}

}  // namespace vm
