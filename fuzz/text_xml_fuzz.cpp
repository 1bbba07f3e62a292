// text.xml through the markup reader (every encoding it knows) and the text
// table, as start-up loads it.
#include "FuzzSupport.h"

#include "app/TextTable.h"

using namespace vorla;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::BeginInput();
    static const std::string path = fuzzsupport::FreshFolder("text") + "text.xml";
    fuzzsupport::WriteBytes(path, data, size);
    LoadTexts(path);
    size_t total = 0;
    for (const std::string& key : LoadedTextKeys()) total += key.size() + Text(key).size();
    if (total > 64 * size + 4096) __builtin_trap(); // texts come from the file, never from nowhere
    return 0;
}
