# expect: under the caller's control word: Sum+0x2d: fstpl 0x20(%esp)
# A long double comes back from a call and is stored as a double under the
# caller's word: that store rounds, unlike the store of a returned double.
	.include "Switches.inc"
	.globl	_Wide
_Wide:
	fldt	4(%esp)
	ret

	SUM_BEGINS
	CORE_WORD 30(%esp)
	CALLERS_WORD 28(%esp)
	call	_Wide
	fstpl	32(%esp)
	SUM_RETURNS
