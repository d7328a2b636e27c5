# Upper-cases the selected lines.
$_ = uc $_;
print $_ ;
