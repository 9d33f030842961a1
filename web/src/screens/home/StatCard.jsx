// Full class names so the stylesheet generator sees every one.
const colores = {
  blue: { card: 'text-blue-400 border-blue-500/20', bar: 'bg-blue-400' },
  orange: { card: 'text-orange-400 border-orange-500/20', bar: 'bg-orange-400' },
  red: { card: 'text-red-400 border-red-500/20', bar: 'bg-red-400' },
  green: { card: 'text-green-400 border-green-500/20', bar: 'bg-green-400' },
};

export default function StatCard({ title, value, change, icon: Icon, color }) {
  const c = colores[color] ?? colores.blue;
  const claseCambio = change > 0 ? 'text-green-400' : change < 0 ? 'text-red-400' : 'text-zinc-400';
  return (
    <div className={`flex flex-col rounded-xl border bg-zinc-800 p-6 ${c.card}`}>
      <div className="mb-4">{Icon && <Icon className="h-6 w-6" />}</div>
      {/* A title that wraps takes the card's spare height, so the four figures stay level. */}
      <div className="flex flex-1 flex-col gap-2">
        <p className="flex-1 text-sm font-medium text-zinc-400">{title}</p>
        <p className="text-3xl font-bold text-white">{value}</p>
        <p className={`text-sm ${claseCambio}`}>{change > 0 ? `+${change}` : `${change}`}</p>
      </div>
      <div className="mt-4 h-1 w-full rounded-full bg-zinc-700">
        <div className={`h-1 w-3/4 rounded-full ${c.bar}`} />
      </div>
    </div>
  );
}
