# Patterns and quote-like operators.
use strict;

my @words = qw(alpha beta gamma);
my @more = qw/one two three/;
my $q = q{it's a 'single' quote};
my $qq = qq{with "double" quotes and $words[0]};
my $cmd = qx[ls -l];
my $text = "Alpha Beta";
if ($text =~ m/^alpha\s+(\w+)$/i) {
    print "matched $1\n";
}
$text =~ s/Beta/Gamma/g;
$text =~ s{a}{b}g;
$text =~ tr/a-z/A-Z/;
$text =~ y/A-Z/a-z/;
my @parts = split(/,/, "a,b,c");
my $count = () = $text =~ /a/g;
my $re = qr{ [ [:cntrl:] \" ] }x;
my $escaped = qr/a\/b/;
my $twice = "x" =~ m/a\\/ ? 1 : 0;
my $ratio = $count / 2;
my %seen;
$seen{$_}++ for @words;
print join(", ", sort keys %seen), "\n";
print "done: $ratio\n" unless $count == 0;
