/*
 * Builds each result as a new vector from an argument passed by value, leaving the caller's vector
 * unchanged.
 */
#include "game/kit/util/Vector2Extension.h"

namespace floe {

engine::Vector3 Vector2Extension::ToVector3(engine::Vector2 vector) {
    return {vector.x, vector.y, 0};
}

engine::Vector2 Vector2Extension::NewX(engine::Vector2 vector, float x) {
    return {x, vector.y};
}

engine::Vector2 Vector2Extension::NewY(engine::Vector2 vector, float y) {
    return {vector.x, y};
}

}  // namespace floe
