/*
 * Picks the program counter, stack pointer and first four argument registers out of the ucontext_t
 * that a signal handler receives, with one branch for each supported processor; another processor
 * stops the build. walkFrames makes the first frame of a crash walk from the result.
 */
#pragma once

#include <array>
#include <cstdint>

#include <ucontext.h>

namespace exceptionhandler::detail {

// The registers of interrupted code that a description needs.
struct InterruptedRegisters {
    std::uintptr_t programCounter = 0;
    std::uintptr_t stackPointer = 0;
    std::array<std::uintptr_t, 4> arguments{};  // the first four argument registers
};

inline InterruptedRegisters interruptedRegisters(const ucontext_t& context)
{
    InterruptedRegisters registers;
#if defined(__x86_64__)
    const auto& r = context.uc_mcontext.gregs;
    registers.programCounter = static_cast<std::uintptr_t>(r[REG_RIP]);
    registers.stackPointer = static_cast<std::uintptr_t>(r[REG_RSP]);
    // The order is that of the System V calling convention. The values are those at the
    // interruption, so a function that has already reused a register no longer shows its argument
    // here.
    registers.arguments = {static_cast<std::uintptr_t>(r[REG_RDI]),
                           static_cast<std::uintptr_t>(r[REG_RSI]),
                           static_cast<std::uintptr_t>(r[REG_RDX]),
                           static_cast<std::uintptr_t>(r[REG_RCX])};
#elif defined(__aarch64__)
    const auto& m = context.uc_mcontext;
    registers.programCounter = m.pc;
    registers.stackPointer = m.sp;
    registers.arguments = {m.regs[0], m.regs[1], m.regs[2], m.regs[3]};
#else
#error "interrupted registers are not known for this processor"
#endif
    return registers;
}

}  // namespace exceptionhandler::detail
