#include "tools/cli/output/OutputFolder.h"

#include "tools/cli/output/SystemFiles.h"

#include <filesystem>

namespace ostravel_cli
{

juce::Result OutputFolder::make (const juce::File& folder)
{
    if (folder.existsAsFile())
        return juce::Result::fail ("'" + folder.getFullPathName() + "' is a file, not a folder");

    // Unlike juce::File's, this takes a parent that another process made meanwhile as made.
    std::error_code error;
    std::filesystem::create_directories (std::filesystem::u8path (folder.getFullPathName().toStdString()), error);
    if (error && ! folder.isDirectory())
        return juce::Result::fail ("cannot make the folder '" + folder.getFullPathName() + "': " + SystemFiles::reasonFor (error));

    return juce::Result::ok();
}

} // namespace ostravel_cli
