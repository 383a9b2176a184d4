// Anchor of the game library; the components register themselves from their own files.
namespace game {}
