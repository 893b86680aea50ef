/*
 * Builds a processor, puts it in the wanted state and paints its editor into a PNG file.
 * parseOptions fills a SnapshotOptions from the arguments, then snapshot works in a fixed order:
 * restore the state, apply the assignments, prepare and wait for the cabinets, set the meter,
 * create and paint the editor, write the image. Later steps build on earlier ones, so the order
 * matters. runSnapshotCommand answers a bad command line with usageError and a failure in the work
 * with failure.
 */
#include "tools/cli/SnapshotCommand.h"

#include "framework/editor/AmpEditorBase.h"
#include "framework/editor/EditorZoom.h"
#include "framework/processor/StrictNumber.h"
#include "product/processor/VeskerAmpProcessor.h"
#include "tools/cli/CommandLineTool.h"
#include "tools/cli/ParameterAssignment.h"
#include "tools/cli/StateFile.h"

namespace ostravel_cli
{

namespace
{
    constexpr double snapshotSampleRate = 48000.0;
    constexpr int snapshotBlockSize = 512;
    constexpr int cabinetLoadTimeoutMs = 30000;

    struct SnapshotOptions
    {
        juce::File output, state;
        juce::StringArray assignments;
        float meterDb = 0.0f;
        float scale = 1.0f;
    };

    juce::Result parseOptions (const juce::StringArray& arguments, SnapshotOptions& options)
    {
        juce::StringArray positional;

        for (int i = 0; i < arguments.size(); ++i)
        {
            const auto& argument = arguments[i];
            const auto needsValue = argument == "--set" || argument == "--meter" || argument == "--state"
                                   || argument == "--scale";

            if (needsValue && i + 1 >= arguments.size())
                return juce::Result::fail (argument + " needs a value");

            if (argument == "--set")
            {
                options.assignments.add (arguments[++i]);
            }
            else if (argument == "--state")
            {
                options.state = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[++i]);
            }
            else if (argument == "--meter")
            {
                const auto value = arguments[++i];
                double decibels = 0.0;
                if (! amp_ui::parseFiniteNumber (value, decibels))
                    return juce::Result::fail ("--meter expects a number of decibels, got '" + value + "'");
                options.meterDb = (float) decibels;
            }
            else if (argument == "--scale")
            {
                const auto value = arguments[++i];
                double scale = 0.0;
                // The range is tested on the float, the same narrowed value that is stored and
                // later given to setZoom.
                if (! amp_ui::parseFiniteNumber (value, scale) || ! amp_ui::EditorZoom::isInRange ((float) scale))
                    return juce::Result::fail ("--scale expects a zoom from 0.75 to 2, got '" + value + "'");
                options.scale = (float) scale;
            }
            else if (argument.startsWith ("--"))
            {
                return juce::Result::fail ("unknown option '" + argument + "'");
            }
            else
            {
                positional.add (argument);
            }
        }

        if (positional.size() != 1)
            return juce::Result::fail ("snapshot expects OUT.png");

        options.output = juce::File::getCurrentWorkingDirectory().getChildFile (positional[0]);
        return juce::Result::ok();
    }

    juce::Result snapshot (const SnapshotOptions& options)
    {
        VeskerAmpProcessor processor;

        // A default File means that --state was not given; the processor then keeps the settings
        // it was built with.
        if (options.state != juce::File())
            if (const auto restored = StateFile::restore (processor, options.state); restored.failed())
                return restored;

        // Applied after the state, so --set overrides single values of the restored file.
        if (const auto assigned = ParameterAssignment::applyAll (options.assignments, processor); assigned.failed())
            return assigned;

        // The cabinets are read as in a running processor, so that the status lines tell what plays.
        processor.prepareToPlay (snapshotSampleRate, snapshotBlockSize);
        // Waits at most 30 seconds. Painting earlier could show cabinets that are still loading.
        if (! processor.getIrLoader().waitUntilLoaded (cabinetLoadTimeoutMs))
            return juce::Result::fail ("the cabinet impulse responses did not load in time");

        // No audio runs through the processor here, so the level to be shown is stored by hand;
        // without --meter it is 0.
        processor.engineMeter.store (options.meterDb);

        // Never put on the desktop: painting into an image needs no display.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        // An editor of another type is still painted, but without the zoom and the status lines.
        if (auto* ampEditor = dynamic_cast<amp_ui::AmpEditorBase*> (editor.get()))
        {
            ampEditor->setZoom (options.scale);  // the user's remembered zoom is not the command's
            ampEditor->getPanel().timerCallback();  // fills the cabinet status lines as the first tick would
        }

        // At factor 1 the image has one pixel per unit of the editor's bounds, which are read
        // after the zoom has been set.
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        // The image holds its own pixels by now. The editor works on the processor, so it must be
        // gone before the processor is.
        editor.reset();

        // Until the final move the target is untouched; on an early return the destructor deletes
        // the temporary file.
        juce::TemporaryFile temporary (options.output);
        {
            // The inner scope closes the stream, flushing what it buffers, before the file is
            // moved.
            juce::FileOutputStream stream (temporary.getFile());
            juce::PNGImageFormat png;
            if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
                return juce::Result::fail ("cannot write '" + options.output.getFullPathName() + "'");
        }

        if (! temporary.overwriteTargetFileWithTemporary())
            return juce::Result::fail ("cannot write '" + options.output.getFullPathName() + "'");

        return juce::Result::ok();
    }
}

int runSnapshotCommand (const juce::StringArray& arguments, std::ostream& err)
{
    SnapshotOptions options;
    if (const auto parsed = parseOptions (arguments, options); parsed.failed())
    {
        reportError (err, "snapshot: " + parsed.getErrorMessage());
        return usageError;
    }

    if (const auto written = snapshot (options); written.failed())
    {
        reportError (err, "snapshot: " + written.getErrorMessage());
        return failure;
    }

    return success;
}

} // namespace ostravel_cli
