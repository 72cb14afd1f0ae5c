#if BOXFALL_HAVE_SDL
#include "engine/backend/sdl/renderer_choice.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::RendererMode;
using engine::sdl::ChooseRenderer;
using engine::sdl::GraphicsFacts;

// A machine with a GPU its display server hands out.
GraphicsFacts WithGpu() {
    GraphicsFacts facts;
    facts.gpuDevice = true;
    facts.directRendering = true;
    return facts;
}

// The GPU is used only where it is really there; anything else, or the command line, draws
// in software without loading GL; the command line forces either.
TEST(RendererChoice, TheGpuOnlyWhereItIsThereAndTheCommandLineForcesEither) {
    struct Case {
        const char* name;
        RendererMode mode;
        GraphicsFacts facts;
        bool software;
        const char* reason;
    };
    GraphicsFacts noDevice = WithGpu();
    noDevice.gpuDevice = false;
    GraphicsFacts virtualServer = WithGpu();
    virtualServer.directRendering = false;  // Xvfb, a VNC or a remote X server
    GraphicsFacts softwareGl = WithGpu();
    softwareGl.softwareGlAsked = true;
    GraphicsFacts invisible = WithGpu();
    invisible.invisible = true;
    const Case cases[] = {
        {"a GPU", RendererMode::Auto, WithGpu(), false, "GPU found"},
        {"no GPU device", RendererMode::Auto, noDevice, true, "no GPU device"},
        {"a virtual X server", RendererMode::Auto, virtualServer, true, "no direct GPU access"},
        {"LIBGL_ALWAYS_SOFTWARE", RendererMode::Auto, softwareGl, true, "software GL"},
        {"an offscreen window", RendererMode::Auto, invisible, true, "no screen"},
        {"software forced on a GPU", RendererMode::Software, WithGpu(), true, "command line"},
        {"the GPU forced without one", RendererMode::Accelerated, noDevice, false, "command line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::sdl::RendererChoice choice = ChooseRenderer(c.mode, c.facts);
        EXPECT_EQ(choice.software, c.software);
        EXPECT_NE(choice.reason.find(c.reason), std::string::npos) << choice.reason;
    }
}

}  // namespace
#endif
