/*
 * Routes program changes to a callback and controllers either to learning or to the parameter they
 * are bound to. While learning, the processor's listener callbacks pick the target parameter and
 * the next acceptable controller completes the binding. Changes to the bindings are stored first
 * and then announced through onChange.
 */
#include "framework/standalone/midi/MidiControl.h"

#include "framework/standalone/StandaloneSettingsKeys.h"
#include "framework/standalone/midi/ControllerMapping.h"

namespace amp_ui
{

MidiControl::MidiControl (juce::AudioProcessor& processorToControl, juce::PropertySet* settingsToUse)
    : processor (processorToControl), settings (settingsToUse)
{
    if (settings != nullptr)
        bindings = MidiBindings::fromXml (settings->getXmlValue (StandaloneSettingsKeys::midiBindings).get());

    processor.addListener (this);
}

MidiControl::~MidiControl()
{
    processor.removeListener (this);
}

void MidiControl::handle (const juce::MidiMessage& message)
{
    if (message.isProgramChange())
    {
        if (onProgramChange != nullptr)
            onProgramChange (message.getProgramChangeNumber());
    }
    else if (message.isController())
    {
        controllerArrived (message.getChannel(), message.getControllerNumber(), message.getControllerValue());
    }
}

void MidiControl::controllerArrived (int channel, int controller, int value)
{
    if (learning)
    {
        // Until a control has been chosen, or when bind() refuses the controller, the message is
        // swallowed and learning goes on.
        if (learnTarget != nullptr && bindings.bind (channel, controller, learnTarget->getParameterID()))
        {
            store();
            // The learning state is cleared before changed(), so the callback already sees
            // learning as ended.
            learning = false;
            learnTarget = nullptr;
            changed();
        }
        return;
    }

    if (const auto* binding = bindings.find (channel, controller))
    {
        if (auto* parameter = parameterFor (*binding))
        {
            // Applying the value calls this object back through its parameter listener; the flag
            // tells controlMoved() that the change came from a controller and not from the user.
            const juce::ScopedValueSetter<bool> fromController (applyingController, true);
            ControllerMapping::apply (*parameter, value);
        }
    }
}

juce::RangedAudioParameter* MidiControl::parameterFor (const MidiBinding& binding) const
{
    // The binding holds an ID, not a pointer, so one loaded from the settings may match nothing
    // here. It then moves nothing but stays in the list.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == binding.parameterID)
                return ranged;

    return nullptr;
}

void MidiControl::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float)
{
    controlMoved (parameterIndex);
}

// The start of a gesture is enough to choose a control, even if its value does not change.
void MidiControl::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    controlMoved (parameterIndex);
}

void MidiControl::controlMoved (int parameterIndex)
{
    // Parameter callbacks can arrive on other threads; these are ignored because learnTarget and
    // onChange belong to the message thread.
    if (! learning || applyingController || ! juce::MessageManager::existsAndIsCurrentThread())
        return;

    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[parameterIndex]);
    // A drag reports many values, but onChange runs only when the target becomes a different
    // parameter.
    if (parameter != nullptr && parameter != learnTarget)
    {
        learnTarget = parameter;
        changed();
    }
}

void MidiControl::startLearning()
{
    learning = true;
    learnTarget = nullptr;
    changed();
}

void MidiControl::stopLearning()
{
    if (! learning)
        return;

    learning = false;
    learnTarget = nullptr;
    changed();
}

void MidiControl::forget (const MidiBinding& binding)
{
    bindings.remove (binding.channel, binding.controller);
    store();
    changed();
}

void MidiControl::forgetAll()
{
    bindings.clear();
    store();
    changed();
}

void MidiControl::store()
{
    if (settings != nullptr)
        settings->setValue (StandaloneSettingsKeys::midiBindings, bindings.toXml().get());
}

void MidiControl::changed()
{
    if (onChange != nullptr)
        onChange();
}

} // namespace amp_ui
