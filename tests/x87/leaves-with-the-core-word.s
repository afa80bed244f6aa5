# expect: leaves with the core's control word: Sum+0x23: jmp 0 <AddInScope>
# A tail call hands the core's word on to a function that returns to the caller.
	.include "Switches.inc"
	SUM_BEGINS
	CORE_WORD 30(%esp)
	add	$40, %esp
	pop	%ebx
	jmp	_AddInScope
