/*
 * Opens the library, then checks its CLAP version before init and fetches the factory last.
 */
#include "ClapLibrary.h"

#include "tools/host-checks/HostChecks.h"

using host_checks::require;

ClapLibrary::ClapLibrary (const juce::File& file)
{
    require (library.open (file.getFullPathName()), "the file " + file.getFileName() + " opens as a library");
    entry = static_cast<const clap_plugin_entry*> (library.getFunction ("clap_entry"));
    require (entry != nullptr, "it exports clap_entry");
    require (clap_version_is_compatible (entry->clap_version), "its CLAP version is one this host speaks");
    require (entry->init (file.getFullPathName().toRawUTF8()), "its entry initialises");
    factory = static_cast<const clap_plugin_factory*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));

    // A throwing constructor never reaches the destructor, so the entry is shut down here before
    // the check below fails.
    if (factory == nullptr)
        entry->deinit();

    require (factory != nullptr, "it has a plug-in factory");
}

ClapLibrary::~ClapLibrary()
{
    // deinit is code inside the library, so it must run before the close.
    entry->deinit();
    library.close();
}
