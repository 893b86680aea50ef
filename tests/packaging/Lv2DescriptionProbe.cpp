// Reads one plug-in's description through lilv, from the bundles on LV2_PATH, as hosts do, and
// prints what lv2info leaves out: one "key value" line per value of the class, the licences, the
// descriptions (rdfs:comment and doap:description) and the bundle.
//
// Usage: ostravel_lv2_description_probe <plug-in URI>      (exit code 1: no such plug-in)

#include <lilv/lilv.h>

#include <cstdio>
#include <memory>

namespace
{

struct WorldDeleter { void operator() (LilvWorld* world) const { lilv_world_free (world); } };
struct NodeDeleter  { void operator() (LilvNode* node) const   { lilv_node_free (node); } };
struct NodesDeleter { void operator() (LilvNodes* nodes) const { lilv_nodes_free (nodes); } };

using Node = std::unique_ptr<LilvNode, NodeDeleter>;

void printValues (LilvWorld* world, const LilvPlugin* plugin, const char* key, const char* predicateUri)
{
    const Node predicate { lilv_new_uri (world, predicateUri) };
    const std::unique_ptr<LilvNodes, NodesDeleter> values { lilv_plugin_get_value (plugin, predicate.get()) };

    LILV_FOREACH (nodes, i, values.get())
        std::printf ("%s %s\n", key, lilv_node_as_string (lilv_nodes_get (values.get(), i)));
}

} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "Usage: %s <plug-in URI>\n", argv[0]);
        return 2;
    }

    const std::unique_ptr<LilvWorld, WorldDeleter> world { lilv_world_new() };
    lilv_world_load_all (world.get());

    const Node uri { lilv_new_uri (world.get(), argv[1]) };
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), uri.get());

    if (plugin == nullptr)
    {
        std::fprintf (stderr, "No plug-in %s on LV2_PATH\n", argv[1]);
        return 1;
    }

    std::printf ("class %s\n", lilv_node_as_uri (lilv_plugin_class_get_uri (lilv_plugin_get_class (plugin))));
    printValues (world.get(), plugin, "license", "http://usefulinc.com/ns/doap#license");
    printValues (world.get(), plugin, "comment", "http://www.w3.org/2000/01/rdf-schema#comment");
    printValues (world.get(), plugin, "description", "http://usefulinc.com/ns/doap#description");
    std::printf ("bundle %s\n", lilv_node_as_uri (lilv_plugin_get_bundle_uri (plugin)));
    return 0;
}
