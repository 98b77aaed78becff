// Boost without exceptions (BOOST_NO_EXCEPTIONS) calls these instead of
// throwing. Nothing in roots/ can make it: its divisions are by values
// proven nonzero and its integers are unchecked. Were one reached anyway,
// it is a fault of the program, and the trap reports it as one.
#include <boost/throw_exception.hpp>
#include <exception>

namespace boost {

void throw_exception(const std::exception&) { __builtin_trap(); }

void throw_exception(const std::exception&, const boost::source_location&) { __builtin_trap(); }

}  // namespace boost
