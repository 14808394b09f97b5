// One visitor made of several lambdas, one for each alternative of a
// std::variant: drawSteps dispatches its steps with it.
#pragma once

namespace sarvelina {

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace sarvelina
