# expect: Add computes under whatever control word it finds, yet its name does not say so
# Add is called correctly here, but any other code may call it too: its name must
# warn that it needs the core's word.
	.include "Switches.inc"
	.globl	_Add
_Add:
	fldt	4(%esp)
	fldt	16(%esp)
	faddp	%st, %st(1)
	ret

	SUM_BEGINS
	CORE_WORD 30(%esp)
	call	_Add
	fstpt	(%esp)
	CALLERS_WORD 28(%esp)
	SUM_RETURNS
