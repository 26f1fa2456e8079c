// The title screen of the "Intro" scene: title picture with its shine, version, the sign-in
// buttons, Game Start, the top-three figures (a world camera over the whole canvas), and the
// nickname, update and maintenance popups. Builds the objects and wires LoginManager and
// IntroRankManager; call inside the scene's BuildScope.
#pragma once

class LoginManager;
namespace engine {
class GameObject;
}

// `canvas` is the title canvas; popups go on a canvas of their own above it.
LoginManager* BuildLoginScreen(engine::GameObject* canvas);
