package Report::Writer;
# A module with here-documents and documentation.
use strict;
use warnings;

our $VERSION = '1.02';

=head1 NAME

Report::Writer - writes "reports" that don't need quoting

=head1 SYNOPSIS

  my $w = Report::Writer->new(title => "Sales");
  print $w->render;

=cut

sub new {
    my ($class, %args) = @_;
    my $self = { title => $args{title} || 'Untitled', rows => [] };
    return bless $self, $class;
}

sub render {
    my $self = shift;
    my $title = $self->{title};
    my $html = <<"HTML";
<html><head><title>$title</title></head>
<body class="report">
<p>It's "quoted" text, with a lone " in it.</p>
HTML
    $html .= <<'RAW';
No $interpolation here: "odd quote
and a lone ' too
RAW
    $html .= <<~INDENTED;
        closing "tag" and a stray "
        INDENTED
    $html .= "</body></html>\n";
    return $html;
}

sub add_row {
    my ($self, @cells) = @_;
    push @{ $self->{rows} }, [@cells];
    return scalar @{ $self->{rows} };
}

1;

__END__

=head2 add_row

Adds a row; cells such as "a" or 'b' are kept as they are.

=cut
