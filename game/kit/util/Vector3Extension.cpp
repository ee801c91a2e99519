/*
 * Copies the components a method does not replace and takes the others from its arguments,
 * returning a new vector each time.
 */
#include "game/kit/util/Vector3Extension.h"

namespace floe {

engine::Vector2 Vector3Extension::ToVector2(engine::Vector3 vector) {
    return {vector.x, vector.y};
}

engine::Vector3 Vector3Extension::NewX(engine::Vector3 vector, float x) {
    return {x, vector.y, vector.z};
}

engine::Vector3 Vector3Extension::NewY(engine::Vector3 vector, float y) {
    return {vector.x, y, vector.z};
}

engine::Vector3 Vector3Extension::NewZ(engine::Vector3 vector, float z) {
    return {vector.x, vector.y, z};
}

engine::Vector3 Vector3Extension::NewXY(engine::Vector3 vector, float x, float y) {
    return {x, y, vector.z};
}

// The middle component is the one kept: (1, 2, 3) with x 7 and z 9 gives (7, 2, 9).
engine::Vector3 Vector3Extension::NewXZ(engine::Vector3 vector, float x, float z) {
    return {x, vector.y, z};
}

engine::Vector3 Vector3Extension::NewYZ(engine::Vector3 vector, float y, float z) {
    return {vector.x, y, z};
}

}  // namespace floe
