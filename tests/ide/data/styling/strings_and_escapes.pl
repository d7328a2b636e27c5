#!/usr/bin/perl -w
# Report the files of a folder, with quoting as it comes in everyday scripts.
use strict;
use warnings;

my $folder = shift || '.';
my $greeting = "Hello, world";
print 'hello world';
print "\n";
my $path = "C:\\Temp\\";
my $slash = "\\";
my $quote = "\"";
my $said = "She said \"hi\" and left";
my $its = 'it\'s done';
my $backslash = '\\';
my $mixed = 'a "double" inside';
my $other = "a 'single' inside";
my $empty = "";
my $none = '';
my %h = ('key' => "value", "k2" => 'v2');
print "Folder: $folder\n", 'Count: ', scalar(keys %h), "\n";
printf("%-10s %5d\n", "total", 42);
my $long = "first line
second line of the same string";
print $long . "\n";
my $cont = 'one \
two';
my $hex = 0x1F + 0.5 + 12.5e+3;
my $default = $h{missing} // 'none';
my $tight = $h{missing} //'none';
open(my $fh, '<', "$folder/list.txt") or die "Cannot open '$folder': $!";
while (my $line = <$fh>) {
    chomp $line;
    next if $line eq '';
    print STDOUT "[", $line, "]\n";
}
close $fh;
exit 0;
