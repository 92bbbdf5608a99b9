#pragma once
// The screens in front of the battle: logo, login, title and ending.
// registerFrontScreens() fills the router's title and ending slots and
// connects the host's account answers to PavoControler; start-up calls it
// once before the first scene.
namespace eng {
class Scene;
}

void registerFrontScreens();
// The first scene of the game: the logo.
eng::Scene* makeFirstScreen();
