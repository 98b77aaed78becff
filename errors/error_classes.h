// The classes of error objects. Each class has a name, printed in the error
// report, and a base; TObject is the root of all of them.
#ifndef POLYROOT_ERRORS_ERROR_CLASSES_H_
#define POLYROOT_ERRORS_ERROR_CLASSES_H_

namespace polyroot {

// A class is identified by the address of its ErrorClass object, not by its name. Equal names in
// two objects would still be two classes.
struct ErrorClass {
  const char* name;
  const ErrorClass* base;  // nullptr for TObject only
};

// True when `c` is `ancestor` or derives from it.
constexpr bool InheritsFrom(const ErrorClass* c, const ErrorClass* ancestor) {
  // The walk follows base links until nullptr, which the TObject root guarantees. Example:
  // EZeroDivide to EMathError to EExternal matches EExternal. EInOutError to Exception to TObject
  // to nullptr does not match it, so the result is false.
  for (; c != nullptr; c = c->base) {
    if (c == ancestor) return true;
  }
  return false;
}

namespace error_class {

// Inline variables give one object per program, so comparing addresses in InheritsFrom gives the
// same answer in every file that includes this header.
inline constexpr ErrorClass TObject{"TObject", nullptr};
// Each base must be declared above the classes that point to it, because a constexpr initializer
// can only take the address of an object already declared.
inline constexpr ErrorClass Exception{"Exception", &TObject};
inline constexpr ErrorClass EHeapException{"EHeapException", &Exception};
inline constexpr ErrorClass EOutOfMemory{"EOutOfMemory", &EHeapException};
inline constexpr ErrorClass EInvalidPointer{"EInvalidPointer", &EHeapException};
inline constexpr ErrorClass EInOutError{"EInOutError", &Exception};
inline constexpr ErrorClass EExternal{"EExternal", &Exception};
inline constexpr ErrorClass EExternalException{"EExternalException", &EExternal};
inline constexpr ErrorClass EIntError{"EIntError", &EExternal};
// EDivByZero, ERangeError and EIntOverflow all derive from EIntError, so a test against EIntError
// or EExternal matches all three.
inline constexpr ErrorClass EDivByZero{"EDivByZero", &EIntError};
inline constexpr ErrorClass ERangeError{"ERangeError", &EIntError};
inline constexpr ErrorClass EIntOverflow{"EIntOverflow", &EIntError};
inline constexpr ErrorClass EMathError{"EMathError", &EExternal};
inline constexpr ErrorClass EInvalidOp{"EInvalidOp", &EMathError};
inline constexpr ErrorClass EZeroDivide{"EZeroDivide", &EMathError};
inline constexpr ErrorClass EOverflow{"EOverflow", &EMathError};
inline constexpr ErrorClass EUnderflow{"EUnderflow", &EMathError};
inline constexpr ErrorClass EInvalidCast{"EInvalidCast", &Exception};
inline constexpr ErrorClass EConvertError{"EConvertError", &Exception};
inline constexpr ErrorClass EAccessViolation{"EAccessViolation", &EExternal};
inline constexpr ErrorClass EPrivilege{"EPrivilege", &EExternal};
inline constexpr ErrorClass EStackOverflow{"EStackOverflow", &EExternal};
inline constexpr ErrorClass EControlC{"EControlC", &EExternal};
inline constexpr ErrorClass EVariantError{"EVariantError", &Exception};
inline constexpr ErrorClass EAssertionFailed{"EAssertionFailed", &Exception};
inline constexpr ErrorClass EAbstractError{"EAbstractError", &Exception};
inline constexpr ErrorClass EIntfCastError{"EIntfCastError", &Exception};
inline constexpr ErrorClass ESafecallException{"ESafecallException", &Exception};

}  // namespace error_class
}  // namespace polyroot

#endif  // POLYROOT_ERRORS_ERROR_CLASSES_H_
