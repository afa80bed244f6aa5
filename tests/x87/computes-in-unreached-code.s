# expect: unreached code computes: Sum: faddp %st,%st(1)
# Code that no jump reaches runs only when an exception unwinds, under either word.
	.include "Switches.inc"
	.globl	_Sum
_Sum:
	push	%ebx
	sub	$40, %esp
	CORE_WORD 30(%esp)
	CALLERS_WORD 28(%esp)
	add	$40, %esp
	pop	%ebx
	ret
	faddp	%st, %st(1)
	ret
