/*
 * Loads a whole file through a stream that fixes its size at opening, and reports a failure as a
 * refusal. The XML check builds on that read.
 */
#include "framework/untrusted/UntrustedFile.h"

#include "framework/untrusted/RegularFileStream.h"
#include "framework/untrusted/XmlTextGuard.h"

namespace amp_ui
{

FileRefusal UntrustedFile::read (const juce::File& file, size_t maximumBytes, juce::MemoryBlock& image)
{
    auto refusal = FileRefusal::none;
    const auto stream = RegularFileStream::open (file, refusal);
    if (stream == nullptr)
        return refusal;

    const auto size = stream->getTotalLength();
    if (size < 0 || (juce::uint64) size > maximumBytes)
        return FileRefusal::tooLarge;

    juce::MemoryBlock bytes ((size_t) size);
    for (juce::int64 done = 0; done < size;)
    {
        // A read may bring fewer bytes than asked for, so the loop goes on from where it stopped;
        // an end before the expected size counts as unreadable.
        const auto got = stream->read (static_cast<char*> (bytes.getData()) + done, (int) (size - done));
        if (got <= 0)
            return FileRefusal::unreadable;

        done += got;
    }

    // The caller's block is replaced only once every byte has arrived.
    image = std::move (bytes);
    return FileRefusal::none;
}

FileRefusal UntrustedFile::refusalFor (const juce::File& file)
{
    auto refusal = FileRefusal::none;
    RegularFileStream::open (file, refusal);
    return refusal;
}

bool UntrustedFile::isSafeXmlOrAbsent (const juce::File& file, size_t maximumBytes)
{
    juce::MemoryBlock image;
    const auto refusal = read (file, maximumBytes, image);
    // Only a missing file counts as absent; a folder or a dangling link gives false, and so does
    // an empty file, which the guard calls malformed.
    if (refusal == FileRefusal::missing)
        return true;

    return refusal == FileRefusal::none
        && XmlTextGuard::check (static_cast<const char*> (image.getData()), (int) image.getSize()) == XmlTextGuard::Verdict::safe;
}

} // namespace amp_ui
