# The pinned wrapper offers a processor's buses only in their default layouts: it reports no
# audio-port configurations and describes each port by its bus's default layout. Mended here so
# that a CLAP host can choose a mono input, as VST3 and LV2 hosts can: the wrapper offers the
# configurations stereo in and out (the default) and mono in, stereo out, each as far as the
# processor supports it; selecting one (while deactivated, as CLAP requires) sets the processor's
# layout, and the ports describe the layout in use. Its processing already follows the channel
# counts of the host's buffers.

ostravel_mend_pinned(clap_juce_extensions "src/wrapper/clap-juce-wrapper.cpp" [==[
        // The layout in use, which a selected port configuration sets (upstream's variable name).
        const auto bus = processor->getBus(isInput, (int)index);
        const auto busDefaultLayout = bus->getCurrentLayout();]==] [==[
        // For now hardcode to stereo out. Fix this obviously.
        const auto bus = processor->getBus(isInput, (int)index);
        const auto busDefaultLayout = bus->getDefaultLayout();]==])

ostravel_mend_pinned(clap_juce_extensions "src/wrapper/clap-juce-wrapper.cpp" [==[
    // The port configurations, by id: the main input stereo or mono, the main output stereo.
    static constexpr clap_id stereoPortConfig = 0, monoInPortConfig = 1;

    juce::AudioProcessor::BusesLayout portConfigLayout(clap_id configId) const
    {
        auto layout = processor->getBusesLayout();
        layout.getChannelSet(true, 0) = configId == monoInPortConfig
                                            ? juce::AudioChannelSet::mono()
                                            : juce::AudioChannelSet::stereo();
        layout.getChannelSet(false, 0) = juce::AudioChannelSet::stereo();
        return layout;
    }

    std::vector<clap_id> supportedPortConfigs() const
    {
        std::vector<clap_id> supported;
        if (processor->getBusCount(true) > 0 && processor->getBusCount(false) > 0)
            for (auto configId : {stereoPortConfig, monoInPortConfig})
                if (processor->checkBusesLayoutSupported(portConfigLayout(configId)))
                    supported.push_back(configId);
        return supported;
    }

    bool implementsAudioPortsConfig() const noexcept override
    {
        return !supportedPortConfigs().empty();
    }
    uint32_t audioPortsConfigCount() const noexcept override
    {
        return (uint32_t)supportedPortConfigs().size();
    }
    bool audioPortsGetConfig(uint32_t index,
                             clap_audio_ports_config *config) const noexcept override
    {
        const auto supported = supportedPortConfigs();
        if (index >= supported.size())
            return false;

        const auto configId = supported[index];
        const auto layout = portConfigLayout(configId);
        const auto mainInput = layout.getChannelSet(true, 0);
        config->id = configId;
        strncpy(config->name, configId == monoInPortConfig ? "Mono in, stereo out" : "Stereo",
                sizeof(config->name));
        config->input_port_count = (uint32_t)layout.inputBuses.size();
        config->output_port_count = (uint32_t)layout.outputBuses.size();
        config->has_main_input = true;
        config->main_input_channel_count = (uint32_t)mainInput.size();
        config->main_input_port_type =
            mainInput == juce::AudioChannelSet::mono() ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
        config->has_main_output = true;
        config->main_output_channel_count = 2;
        config->main_output_port_type = CLAP_PORT_STEREO;
        return true;
    }
    bool audioPortsSetConfig(clap_id configId) noexcept override
    {
        const auto supported = supportedPortConfigs();
        return !isActive() &&
               std::find(supported.begin(), supported.end(), configId) != supported.end() &&
               processor->setBusesLayout(portConfigLayout(configId));
    }]==] [==[
    uint32_t audioPortsConfigCount() const noexcept override
    {
        DBG("audioPortsConfigCount CALLED - returning 0");
        return 0;
    }
    bool audioPortsGetConfig(uint32_t /*index*/,
                             clap_audio_ports_config * /*config*/) const noexcept override
    {
        return false;
    }
    bool audioPortsSetConfig(clap_id /*configId*/) noexcept override { return false; }]==])
