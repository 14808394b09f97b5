// Test programs that draw with cairo give its caches back when their tests
// are done, before the leak checker looks (include it in one of their files).
#pragma once

#include <gtest/gtest.h>

#include "backends/cairo/cairo_renderer.h"

namespace sarvelina {

class RendererCachesReleased : public ::testing::Environment {
 public:
  void TearDown() override { releaseRendererCaches(); }
};

inline ::testing::Environment* const kRendererCachesReleased =
    ::testing::AddGlobalTestEnvironment(new RendererCachesReleased);

}  // namespace sarvelina
