namespace game { const char* GameName() { return "Dirtline"; } }
