/*
 * Lists the embedded preset files as data and size pairs, ordered by original file name.
 */
#include "product/presets/VeskerFactoryPresets.h"

#include "PresetData.h"

#include <algorithm>
#include <cstring>

std::vector<amp_ui::PresetImage> VeskerFactoryPresets::images()
{
    std::vector<const char*> resources (PresetData::namedResourceList, PresetData::namedResourceList + PresetData::namedResourceListSize);
    // strcmp compares byte by byte, so "10" comes before "2": numbers at the start of the names
    // need equal width, as in "02".
    std::sort (resources.begin(), resources.end(), [] (const char* a, const char* b)
               { return std::strcmp (PresetData::getNamedResourceOriginalFilename (a), PresetData::getNamedResourceOriginalFilename (b)) < 0; });

    std::vector<amp_ui::PresetImage> images;
    for (const auto* resource : resources)
    {
        int size = 0;
        const auto* data = PresetData::getNamedResource (resource, size);
        images.push_back ({ data, (size_t) size });
    }

    return images;
}
