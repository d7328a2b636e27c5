# Numbers the selected lines.
my $n = 0;
#LOOPSTART
$n++;
print "$n: $_";
#LOOPEND
