#pragma once
// VQ_REGISTRATION_ACCESS(ClassName), for class bodies whose private fields are registered: a friend
// declaration of the registration function (it does not change the access of what follows). Light
// enough for public headers.
namespace engine {
class TypeInfo;
}

#define VQ_REGISTRATION_ACCESS(Type) friend void VqDescribeFields(::engine::TypeInfo&, const Type*);
