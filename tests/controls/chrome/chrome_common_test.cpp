// Tests of the window-chrome controls live in one file per control beside this one.
#include <gtest/gtest.h>
