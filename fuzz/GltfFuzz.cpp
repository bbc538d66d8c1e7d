// libFuzzer target over the model loader: any bytes, read as a binary model.
// The loader must answer with a model or a reason, never throw or crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/model/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    try {
        auto model = Engine::Model::LoadBinary(bytes, &error);
        if (!model && error.empty()) {
            std::fprintf(stderr, "no model and no reason\n");
            std::abort();
        }
    } catch (...) {
        std::fprintf(stderr, "the loader threw\n");
        std::abort();
    }
    return 0;
}
