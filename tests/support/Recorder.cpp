/*
 * Registers Recorder once, in a source file rather than the header.
 */
#include "support/Recorder.h"

using testsupport::Recorder;
REGISTER_COMPONENT(Recorder);
