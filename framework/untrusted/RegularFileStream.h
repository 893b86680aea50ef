#pragma once

#include "framework/untrusted/FileRefusal.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace amp_ui
{

/** An input stream over a file from outside that is certainly a regular file.

    The file is opened without blocking (a FIFO would otherwise wait for a writer) and refused
    unless the opened handle is a regular file, so nothing can swap a FIFO or a device in between
    the check and the read; symbolic links are followed, but only to regular files. The size is
    the one the file had when it was opened, so a reader can refuse a large file before reading.
    Each platform opens and reads in its own way (linux/, windows/).
*/
class RegularFileStream final : public juce::InputStream
{
public:
    /** The stream, or null and why not. */
    static std::unique_ptr<RegularFileStream> open (const juce::File& file, FileRefusal& refusal);

    ~RegularFileStream() override;

    juce::int64 getTotalLength() override { return size; }
    bool isExhausted() override { return position >= size; }
    int read (void* destination, int maximumBytes) override;
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override
    {
        position = juce::jlimit ((juce::int64) 0, size, newPosition);
        return true;
    }

private:
    RegularFileStream (std::intptr_t openedHandle, juce::int64 sizeWhenOpened) : handle (openedHandle), size (sizeWhenOpened) {}

    std::intptr_t handle;
    juce::int64 size;
    juce::int64 position = 0;
};

} // namespace amp_ui
