# expect: unreached code computes: Sum: faddp %st,%st(1)
# Code that no jump reaches runs only when an exception unwinds, under either word.
	.include "Switches.inc"
	SUM_BEGINS
	CORE_WORD 30(%esp)
	CALLERS_WORD 28(%esp)
	SUM_RETURNS
	faddp	%st, %st(1)
	ret
