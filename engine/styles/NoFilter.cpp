#include "core/Neighbourhood.h"
#include "engine/StyleMethods.h"

namespace vm {

void ProcessNoFilter(DrawingRun& run) {
    CopyAndFinish(run.Source(), run.Result(), run.Finishing());
}

}  // namespace vm
