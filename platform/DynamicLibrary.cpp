/*
 * Loads a library through the platform calls, trying the program's folder and then the bare name.
 * It keeps the handle, the path that worked and the reasons for every failure.
 */
#include "platform/DynamicLibrary.h"

#include "platform/KnownFolders.h"

namespace vorla {

bool DynamicLibrary::Load(const std::string& fileName) {
    // Closes any earlier library first, so a failed load leaves nothing loaded.
    Unload();
    m_error.clear();
    // The program's folder first, so the copy beside the program wins; then
    // the system's search.
    const std::string local = ExecutableFolder() + fileName;
    const std::string candidates[] = {local, fileName};
    for (const std::string& path : candidates) {
        // A missing local copy is skipped without adding a reason.
        if (path == local && !PathExists(local)) continue;
        std::string why;
        m_handle = OpenFile(path, why);
        if (m_handle) {
            m_path = path;
            return true;
        }
        // Reasons from both tries are joined with "; ".
        if (!m_error.empty()) m_error += "; ";
        m_error += why;
    }
    return false;
}

void DynamicLibrary::Unload() {
    if (m_handle) CloseFile(m_handle);
    m_handle = nullptr;
    m_path.clear();
}

void* DynamicLibrary::Symbol(const char* name) const { return m_handle ? FindSymbol(m_handle, name) : nullptr; }

} // namespace vorla
