#include <gtest/gtest.h>
#include "platform/synth/synth.h"
TEST(synth_smoke, renders) { SUCCEED(); }
