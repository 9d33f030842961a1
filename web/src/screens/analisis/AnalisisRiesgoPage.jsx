export default function AnalisisRiesgoPage() {
  return null;
}
