// The command-mapping editor, loaded by the plug-in at run time. Its exports arrive with the
// editor itself; until then the library only carries its identity.
extern "C" __attribute__((visibility("default"))) const char* SwitchyardName() { return "Switchyard"; }
