#pragma once

#include <memory>

// The game put together inside the running program: the receive handlers, the game scene, and the pieces that let
// the handlers, the world, the HUD, the features and the tables reach the shell, the toolkit and each other. The
// program makes one at launch, before the application runs; a test makes one for each journey. Its end takes the
// pieces back, so that a later one starts from the defaults.

namespace assembly {

class GameAssembly {
public:
    struct Options {};

    explicit GameAssembly(const Options& options = {});
    ~GameAssembly();
    GameAssembly(const GameAssembly&) = delete;
    GameAssembly& operator=(const GameAssembly&) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};

}  // namespace assembly
