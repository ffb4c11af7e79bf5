// Module anchor: the library exists before its first facility lands.
namespace nw { void comModuleAnchor() {} }
