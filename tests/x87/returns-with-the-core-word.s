# expect: returns with the core's control word: Sum+0x3e: ret
# One path, for a zero operand, returns before the caller's word is back.
	.include "Switches.inc"
	.globl	_Sum
_Sum:
	push	%ebx
	sub	$40, %esp
	CORE_WORD 30(%esp)
	fldt	48(%esp)
	fldt	60(%esp)
	faddp	%st, %st(1)
	mov	56(%esp), %eax
	test	%eax, %eax
	je	1f
	CALLERS_WORD 28(%esp)
1:	add	$40, %esp
	pop	%ebx
	ret
