# expect: called under the caller's control word: Sum+0xb: call 0 <AddInScope>
# The work is called before the switch.
	.include "Switches.inc"
	.globl	_Sum
_Sum:
	push	%ebx
	sub	$40, %esp
	fldt	48(%esp)
	fstpt	(%esp)
	call	_AddInScope
	CORE_WORD 30(%esp)
	fstpt	(%esp)
	CALLERS_WORD 28(%esp)
	add	$40, %esp
	pop	%ebx
	ret
